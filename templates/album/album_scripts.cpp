// The album's main-timeline scripts: the settings, the photo list and the frame actions.
#include "templates/album/album_builder.h"
#include "templates/album/album_frames.h"

#include "model/frame.h"
#include "model/layer.h"

// Adds to the script the frame already has, so callers can build one frame up in several steps. A
// frame that is missing or is no keyframe is made an empty keyframe first.
void CAlbumBuilder::AppendScript(int f, const std::string& text) {
    CFrame* frame = m_actionLayer->GetFrame(f);
    if (!frame || !frame->IsKeyframe())
        frame = EmptyKeyframe(m_actionLayer, f);
    frame->m_script += text;
}

// Frame 1 collects the start-up script piece by piece: the assignment of the formatted text must
// come first, since every later step only appends to it.
bool CAlbumBuilder::BuildActionLayer(CLayer* layer) {
    CFrame* first = KeepKeyframe(layer, 1);
    const std::string* initialization = FindAction("Initialization");
    if (!first || !initialization)
        return false;
    const auto script = FormatActionText(
        *initialization, {std::string(m_editorFlag ? "true" : "false"), m_photoCount, m_perPage, m_pageCount});
    if (!script)
        return false;
    first->m_script = *script;
    if (!m_settings.embedded) {
        const std::string* external = FindAction("InitialExternal");
        if (!external)
            return false;
        first->m_script += *external;
    }
    if (m_templateId != 20) {
        // Scaled in place, so an interval of 5 gives interTime = 5000 and later readers of
        // m_settings see 5000. CopySettings has to restore the setting before another build.
        m_settings.interval *= 1000;
        first->m_script += "\nvar interTime = " + std::to_string(m_settings.interval) + ";";
        first->m_script += m_settings.loop ? "\nvar loop = true;" : "\nvar loop = false;";
    }
    if (m_settings.fullScreen)
        first->m_script += "\nfscommand(\"fullscreen\", true);";
    first->m_script += m_settings.autoScale ? "\nfscommand(\"allowscale\", true);" : "\nfscommand(\"allowscale\", false);";
    if (!m_settings.embedded && !BuildExternalPhotoFrames(layer))
        return false;
    for (int f = 2; f <= m_layout.LastFrame(); ++f)
        EmptyKeyframe(layer, f);
    return true;
}

// Needs frame 1 to exist with its script already set, because the photo list is appended there.
bool CAlbumBuilder::BuildExternalPhotoFrames(CLayer* layer) {
    const std::string* pageMC = FindAction("PageMC");
    const std::string* picMC = FindAction("PicMC");
    if (!pageMC || !picMC)
        return false;
    std::string list = "\n\nfunction LoadPhotos()\n{\n";
    // Both photoPaths and m_photoSizes must hold at least m_photoCount entries.
    for (int j = 0; j < m_photoCount; ++j) {
        const std::string index = std::to_string(j);
        list += "\tpicName[" + index + "] = \"" + EscapeStringLiteral(m_settings.photoPaths[size_t(j)]) + "\";\n";
        list += "\tphotoWidth[" + index + "] = " + std::to_string(m_photoSizes[size_t(j)].first) + ";\n";
        list += "\tphotoHeight[" + index + "] = " + std::to_string(m_photoSizes[size_t(j)].second) + ";\n";
    }
    list += "}\nLoadPhotos();\nMCFactory();";
    layer->GetFrame(1)->m_script += list;

    auto page = [&](int q) { return FormatActionText(*pageMC, {q}); };
    const auto firstPage = page(1);
    if (!firstPage)
        return false;
    EmptyKeyframe(layer, 2)->m_script = *firstPage + "\nstop();\n";
    int k = 0;
    // Frame 2 already shows page 1. Counting from 1 gives the next page frame page 2 in a paged
    // album; counting from 0 makes the first page frame of an unpaged one page 1.
    int q = m_paged ? 1 : 0;
    for (int f = 3; f <= m_layout.LastFrame(); ++f) {
        CFrame* frame = EmptyKeyframe(layer, f);
        const bool pageFrame = m_layout.IsPageFrame(f);
        // In a paged album a page frame carries no photo and k stays put, so photo numbers run on
        // without gaps. In an unpaged album such a frame gets the photo first and the page text
        // after it.
        if (!(m_paged && pageFrame)) {
            const auto photo = FormatActionText(*picMC, {k++});
            if (!photo)
                return false;
            frame->m_script = *photo;
        }
        if (pageFrame) {
            const auto text = page(++q);
            if (!text)
                return false;
            frame->m_script += *text;
        }
        // Repeats the text of the current page, so q is not advanced here.
        if (m_layout.IsLastOfPage(f)) {
            const auto text = page(q);
            if (!text)
                return false;
            frame->m_script += *text;
        }
    }
    return true;
}

// Runs after the frame scripts are built, as its text goes behind them. Frame 1 is left alone.
bool CAlbumBuilder::AppendIndexActions() {
    if (!m_known)
        return true;
    const std::string* index = FindAction("Index");
    const std::string* left = FindAction("Left");
    const std::string* right = FindAction("Right");
    if (m_templateId == 20 && (!left || !right))
        return false;
    // A template whose action count leaves the index action out gets nothing appended.
    if (!index)
        return true;
    for (int f = 2; f <= m_layout.LastFrame(); ++f) {
        AppendScript(f, *index);
        if (m_templateId == 20)
            AppendScript(f, "\n" + *left + "\n" + *right);
    }
    return true;
}
