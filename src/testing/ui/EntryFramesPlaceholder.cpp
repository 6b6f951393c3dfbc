// Replaced by the frames of this family.
