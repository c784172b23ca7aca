#include "swf/model/import_contexts.h"

namespace SWFMovieData {

CFrameTagContext::~CFrameTagContext() {
    m_closingTag.reset();
    while (!m_displayListTags.empty())
        m_displayListTags.pop_back();
    while (!m_actionTags.empty())
        m_actionTags.pop_back();
}

} // namespace SWFMovieData
