#pragma once

class CSystemFontList;
class CFTLibrary;

// The two process-wide objects of the font library, kept in the named object registry under their class
// names. Each is found there first, so a list that another module built and registered serves this one;
// only when none is registered is one made and registered, owned by the registry. Never null.
CSystemFontList* GetSystemFontList();
CFTLibrary* GetFontLibrary();
