/*
 * Frees a frame's tags: the closing tag first, then both lists.
 */
#include "swf/model/import_contexts.h"

namespace SWFMovieData {

CFrameTagContext::~CFrameTagContext() {
    m_closingTag.reset();
    ReleaseLastFirst(m_displayListTags);
    ReleaseLastFirst(m_actionTags);
}

} // namespace SWFMovieData
