#pragma once

#include <cstdint>

class CBitmapElement;
class CInstance;
class CLibraryFolder;
class CSoundElement;

// A row of the library pane: what kind of item it shows and the model object behind it (observed, never
// owned; rows do not outlive a rebuild of the pane). The pane itself comes with the library issue; so far a
// row answers the two questions the rest of the editor asks of it.
class CLibraryItem {
public:
    enum RowKind { kSymbol = 1, kPicture = 2, kSound = 3, kFolder = 64 };

    CLibraryItem(int rowKind, const CInstance* symbol) : m_rowKind(rowKind), m_symbol(symbol) {}
    CLibraryItem(int rowKind, const CBitmapElement* picture) : m_rowKind(rowKind), m_picture(picture) {}
    CLibraryItem(int rowKind, const CSoundElement* sound) : m_rowKind(rowKind), m_sound(sound) {}
    CLibraryItem(int rowKind, const CLibraryFolder* folder) : m_rowKind(rowKind), m_folder(folder) {}

    int GetRowKind() const { return m_rowKind; }
    // The element's id (the library entry's element for a symbol); 0 for another row kind, -1 without one.
    int32_t GetElementId() const;
    // The element kind index: the symbol's (2 group, 3 button, 4 movie clip, 8 graphic), 6 picture, 5 sound,
    // 64 folder; 0 for another row kind or without an element.
    int32_t GetElementKind() const;

private:
    const void* Element() const;

    int m_rowKind;
    const CInstance* m_symbol = nullptr;
    const CBitmapElement* m_picture = nullptr;
    const CSoundElement* m_sound = nullptr;
    const CLibraryFolder* m_folder = nullptr;
};
