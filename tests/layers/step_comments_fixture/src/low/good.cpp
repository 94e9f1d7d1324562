// Comments that say what the code does, numbers included.
void Placer() {
  // Ask whether the file joins the open project or replaces it.
  int n = 0;  // 0
  // Spread from 2 to 50 intervals, in steps of 0.5 mm.
  n += 2;
  // A step 50 mm wide, or a step 5 %, rounded half to even.
  n += 3;
  /* 1-based index */
  // 0.5 mm of margin, 2 points a side; 0: none.
}
