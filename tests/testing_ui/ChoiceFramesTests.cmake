# Tests of this family are listed here.
