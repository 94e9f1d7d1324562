#pragma once
// Registers the rig's element and parameter classes with the element factory.

class ElementFactory;

void RegisterRigElementClasses(ElementFactory& p_factory);
