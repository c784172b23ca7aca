// ActionScript classes and class registrations from a parsed SWF movie. Class clips (clips exported as
// "__Packages." plus the class name whose init actions hold the compiled class) become class files;
// Object.registerClass calls in a clip's init actions become the class name of its linkage.
#include "editor/document/import/swf_importer.h"

#include "editor/document/document_strings.h"
#include "editor/document/path_utils.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace {

constexpr size_t kPackagesPrefixLength = 12; // "1__Packages."

// A class name whose file stays inside the class folder: dotted parts that are not empty and hold no
// path separator or control character.
bool IsSafeClassName(const std::string& name) {
    if (name.empty())
        return false;
    size_t begin = 0;
    while (begin <= name.size()) {
        size_t end = name.find('.', begin);
        if (end == std::string::npos)
            end = name.size();
        if (end == begin)
            return false;
        for (size_t k = begin; k < end; ++k) {
            const unsigned char c = static_cast<unsigned char>(name[k]);
            if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F || c == ':')
                return false;
        }
        begin = end + 1;
    }
    return true;
}

} // namespace

std::string CSwfImporter::ClassNameOf(const SWFMovieData::CMovieClip& clip) {
    if (clip.m_exportName.size() > kPackagesPrefixLength)
        return clip.m_exportName.str().substr(kPackagesPrefixLength);
    return {};
}

bool CSwfImporter::IsClassClip(const SWFMovieData::CSymbol* symbol) {
    if (!symbol || symbol->GetKind() != SWFMovieData::kMovieClip)
        return false;
    const auto& clip = static_cast<const SWFMovieData::CMovieClip&>(*symbol);
    if (!clip.m_layers.empty() || clip.m_initActionScript.empty())
        return false;
    if (ClassNameOf(clip).empty())
        return false;
    const std::string& script = clip.m_initActionScript;
    const size_t paren = script.find('(');
    const std::string head = paren == std::string::npos ? std::string() : script.substr(0, paren);
    static const quarnel::Regex registration(R"(^( )*Object( )*\.( )*registerClass( )*$)");
    return !registration.Search(head).has_value();
}

int CSwfImporter::ApplyClassRegistration(CInstance& item, CTimeline& timeline) {
    if (!m_swfMovie || !m_swfMovie->m_property || m_swfMovie->m_property->m_actionScriptVersion != 2)
        return 0;
    const CLinkage& linkage = *item.m_linkage;
    if (linkage.m_type != CLinkage::Export || linkage.m_identifier.empty() || timeline.m_timelineScript.empty())
        return 0;
    std::optional<quarnel::RegexMatch> call;
    try {
        // The identifier goes into the pattern as it is.
        const quarnel::Regex pattern(R"(Object( )*\.( )*registerClass( )*\(( )*\")" + linkage.m_identifier +
                                     R"(\"*( )*,( )*([a-zA-Z_][0-9a-zA-Z_]*)(( )*\.( )*[a-zA-Z_][0-9a-zA-Z_]*)*( )*\)( )*;)");
        call = pattern.Search(timeline.m_timelineScript);
    } catch (const quarnel::RegexError&) {
        return 0; // an identifier that makes no pattern matches no call
    }
    if (!call)
        return 0;
    const std::string matched = call->Text();
    const size_t comma = matched.find(',');
    static const quarnel::Regex dottedName(R"(([a-zA-Z_][0-9a-zA-Z_]*)(( )*\.( )*[a-zA-Z_][0-9a-zA-Z_]*)*)");
    if (auto name = dottedName.Search(std::string_view(matched).substr(comma + 1))) {
        timeline.m_timelineScript.erase(call->Position(), call->Length());
        item.m_linkage.Edit().SetClassName(name->Text());
    }
    return 1;
}

bool CSwfImporter::HasClassClips() const {
    for (int32_t id = 1; id <= SymbolCount(); ++id)
        if (IsClassClip(SymbolAt(id)))
            return true;
    return false;
}

int CSwfImporter::SaveClassFiles() {
    int written = 0;
    m_unsavedClassFiles = 0;
    for (int32_t id = 1; id <= SymbolCount(); ++id) {
        if (!IsClassClip(SymbolAt(id)))
            continue;
        if (SaveClassFile(SymbolAt(id)))
            ++written;
        else
            ++m_unsavedClassFiles;
    }
    return written;
}

bool CSwfImporter::SaveClassFile(const SWFMovieData::CSymbol* symbol) {
    if (!IsClassClip(symbol))
        return false;
    const auto& clip = static_cast<const SWFMovieData::CMovieClip&>(*symbol);
    return WriteClassFile(ClassNameOf(clip), clip.m_initActionScript);
}

std::string CSwfImporter::ClassFilePath(const std::string& name) {
    // The name comes from the file: it must not lead the class file out of the chosen folder.
    if (!IsSafeClassName(name)) {
        quarnel::ShowMessage(
            DocumentStrings::FormatText(SwfImportStrings::kUnsafeClassName, quarnel::EscapeControls(name)),
            quarnel::MessageKind::Error, quarnel::MessageButtons::Ok);
        return {};
    }
    std::string relative = name;
    for (char& c : relative)
        if (c == '.')
            c = '/';
    relative += ".as";
    std::string path = m_classFolder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += relative;
    CreateFolderTree(GetParentDirectory(path));
    return path;
}

bool CSwfImporter::WriteClassFile(const std::string& name, const std::string& text) {
    const std::string path = ClassFilePath(name);
    if (path.empty())
        return false;
    try {
        quarnel::WriteFileAtomically(path, text);
    } catch (const quarnel::FileError& e) {
        // A name too long for the file system, a full disk: the movie would lack the class.
        quarnel::ShowMessage(
            DocumentStrings::WithReason(
                DocumentStrings::FormatText(SwfImportStrings::kClassNotSaved, quarnel::EscapeControls(name)), e.what()),
            quarnel::MessageKind::Error, quarnel::MessageButtons::Ok);
        return false;
    }
    return true;
}
