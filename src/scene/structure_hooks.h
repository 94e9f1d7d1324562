#pragma once
// The structural model export reaches the scene elements through these types; the
// materials and structural analysis subsystem defines them. Elements use them through
// pointers only.

class t_SuiviModelFile;   // the structural model being built
class t_CST_listeObject;  // a list of structural objects (itself a group of them)
