// Comments that number steps of a text the reader does not have.
void Ouvrir() {
  // 1.
  int a = 0;
  // 3.2, 3.3
  a += 1;
  // 3.6 to 3.8
  /* 4 and 5 */
  // b.
  a += 2;  // the rest, as FormCreate step 7 says
  // Steps 2 to 4: the fields.
  // 8. 0.
  a += 3;
  // 9, 10. 0; nothing.
  /* 3. pv_point is written only for a valid id. */
}
