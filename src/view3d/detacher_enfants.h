// Cutting a window off from its own children before they go.
#pragma once

#include <vector>

class QObject;

// Deletes the event filters the window put on its children (p_filtres, nulls allowed) and
// disconnects every signal of its children from it. Called first in a window's destructor: a child's destructor still
// sends events and signals, and by then only the QWidget part of the window is left.
void DetacherEnfantsFenetre(QObject& p_fenetre, const std::vector<QObject*>& p_filtres);
