/*
 * Answers which model object a library row stands for, and under which ids and kind index. The
 * public getters here first ask Element whether the row has its object, and only then read through
 * the pointer that belongs to the row kind. A kind whose own pointer is null counts as empty, even
 * if another pointer is set.
 */
#include "editor/library/library_item.h"

#include "model/bitmap_element.h"
#include "model/instance.h"
#include "model/library_folder.h"
#include "model/sound_element.h"

const void* CLibraryItem::Element() const {
    switch (m_rowKind) {
    case kSymbol:
        return m_symbol;
    case kPicture:
        return m_picture;
    case kSound:
        return m_sound;
    case kFolder:
        return m_folder;
    default:
        // An unknown kind takes the first pointer that is set, so GetElementId gives 0 for such a
        // row and -1 only when it has no object.
        return m_symbol    ? static_cast<const void*>(m_symbol)
               : m_picture ? static_cast<const void*>(m_picture)
               : m_sound   ? static_cast<const void*>(m_sound)
                           : static_cast<const void*>(m_folder);
    }
}

int32_t CLibraryItem::GetElementId() const {
    if (!Element())
        return -1;
    switch (m_rowKind) {
    case kSymbol:
        return m_symbol->FirstElementId();
    case kPicture:
        return m_picture->m_id;
    case kSound:
        return m_sound->m_id;
    case kFolder:
        return m_folder->m_id;
    default:
        return 0;
    }
}

int32_t CLibraryItem::GetElementKind() const {
    if (!Element())
        return 0;
    switch (m_rowKind) {
    case kSymbol:
        return m_symbol->FirstKind();
    case kPicture:
        return 6;
    case kSound:
        return 5;
    case kFolder:
        return 64;
    default:
        return 0;
    }
}

int32_t CLibraryItem::GetObjectId() const {
    if (!Element())
        return 0;
    switch (m_rowKind) {
    case kSymbol:
        // The library item's own id, whereas GetElementId gives that of the element it refers to
        // first.
        return m_symbol->m_instanceId;
    case kPicture:
    case kSound:
    case kFolder:
        return GetElementId();
    default:
        return 0;
    }
}
