// Replaced by the testing window.
