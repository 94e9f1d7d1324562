#pragma once
// Lets the software object create, free, read and write its production-details template
// sets, which live here above it. Called at start-up before the software object is
// created (and by tests); keeps the other production-details services as they are.
void RegisterProductionDetailsTemplates();
