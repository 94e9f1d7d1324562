// The higher library of the symbol check's fixture: using the one below is fine.
int low_own();

int high_only() { return low_own() + 1; }
