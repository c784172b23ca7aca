#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBitmapElement;
class CInstance;
class CLibraryFolder;
class CSoundElement;

// A row of the library pane: what kind of item it shows, the model object behind it (observed, never
// owned; rows do not outlive a rebuild of the pane) and what the row shows of it.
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
    // The object id by which the pane names the item: a symbol's library item id, the picture's, sound's
    // or folder's own id; 0 without an object.
    int32_t GetObjectId() const;
    const CInstance* GetSymbol() const { return m_symbol; }
    const CLibraryFolder* GetFolder() const { return m_folder; }
    const CBitmapElement* GetPicture() const { return m_picture; }
    const CSoundElement* GetSound() const { return m_sound; }

    std::string m_text;                  // column 0
    std::vector<std::string> m_subTexts; // columns 1, 2, 3
    int m_icon = 0;                      // index into the icon strip

private:
    const void* Element() const;

    int m_rowKind;
    const CInstance* m_symbol = nullptr;
    const CBitmapElement* m_picture = nullptr;
    const CSoundElement* m_sound = nullptr;
    const CLibraryFolder* m_folder = nullptr;
};
