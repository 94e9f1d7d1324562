#pragma once
// Registers the sail geometries and the support element with the element factory.

class ElementFactory;

void RegisterPlacementElementClasses(ElementFactory& p_factory);
