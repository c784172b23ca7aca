/*
 * Reads and writes a project file as a fixed header followed by the movie body. ReadProject checks
 * magic and version before it parses the body, loads the body with the file's own schema, and then
 * checks the loaded movie's settings and symbol nesting. A refused version shows a message before
 * it throws; the other refusals here only throw.
 */
#include "editor/document/project_header.h"

#include "editor/document/document_strings.h"
#include "editor/document/swf_mapping/text_mapping.h"
#include "model/movie_model.h"
#include "model/symbol_nesting.h"
#include "platform/message_sink.h"

#include <cctype>
#include <sstream>
#include <string_view>

namespace {

bool MagicIs(const std::array<char, 3>& magic, std::string_view expected) {
    // The expected text must be three upper-case letters, as only the file's letters are
    // converted. The cast is needed because toupper is undefined for negative char values.
    for (size_t k = 0; k < 3; ++k)
        if (std::toupper(static_cast<unsigned char>(magic[k])) != expected[k])
            return false;
    return true;
}

[[noreturn]] void Refuse(std::string_view pattern, int major, int minor, int build) {
    quarnel::ShowMessage(DocumentStrings::FormatVersion(pattern, major, minor, build), quarnel::MessageKind::Error);
    throw quarnel::ArchiveError(quarnel::ArchiveError::BadSchema, "refused project file version");
}

} // namespace

// Names one problem at most: the rate is tested only when both sides pass. That test is a negated
// range, so NaN, which fails every comparison, is reported as well. The side limit is 2147483647 /
// 20 = 107374182.
std::string MovieSettingsProblem(const CMovieModel& movie) {
    std::ostringstream message;
    const auto beyond = [](int32_t side) { return side < 0 || side > kMaxStatedStageSide; };
    if (beyond(movie.m_stageWidth) || beyond(movie.m_stageHeight))
        message << "The stage of " << movie.m_stageWidth << " x " << movie.m_stageHeight
                << " px is beyond what a SWF file states (0 to " << kMaxStatedStageSide << " px a side).";
    else if (!(movie.m_frameRate >= 0 && movie.m_frameRate <= kMaxSwfFrameRate))
        message << "The frame rate of " << movie.m_frameRate << " fps is beyond what a SWF file states (0 to "
                << kMaxSwfFrameRate << " fps).";
    return message.str();
}

// The order and widths must match Read: 3 + 1 + 1 + 1 + 2 + 8 = 16 bytes.
void ProjectHeader::Write(quarnel::Archive& ar) {
    ar.WriteBytes("QNP", 3);
    ar.WriteByte(kMajor);
    ar.WriteByte(kMinor);
    ar.WriteByte(kBuild);
    ar.WriteUInt16(kModelSchema);
    const uint8_t reserved[8] = {};
    ar.WriteBytes(reserved, sizeof reserved);
}

ProjectHeader ProjectHeader::Read(quarnel::Archive& ar) {
    ProjectHeader h;
    ar.ReadBytes(h.magic.data(), 3);
    h.major = ar.ReadByte();
    h.minor = ar.ReadByte();
    h.build = ar.ReadByte();
    h.schema = ar.ReadUInt16();
    uint8_t reserved[8];
    ar.ReadBytes(reserved, sizeof reserved);
    return h;
}

int CheckProjectVersion(const std::array<char, 3>& magic, uint8_t majorByte, uint8_t minor, uint8_t build) {
    uint16_t major = majorByte;
    // A "JWP" major of 4 becomes 1 and 3 becomes 0, too old. A major of 2 wraps to 65535 and is
    // therefore refused as too new for the program.
    if (MagicIs(magic, "JWP"))
        major = static_cast<uint16_t>(major - 3);
    else if (!MagicIs(magic, "QNP"))
        throw quarnel::ArchiveError(quarnel::ArchiveError::BadIndex, "not a project file");
    if (major < 1)
        Refuse(DocumentStrings::kFileTooOld, major, minor, build);
    // Major is at least 1 here. 1.0.9 and 1.1.0 stop at this test, while 1.0.0 passes it and is
    // caught by the next one.
    if (major > 1 || minor != 0 || build > ProjectHeader::kBuild)
        Refuse(DocumentStrings::kProgramTooOld, major, minor, build);
    if (build == 0)
        Refuse(DocumentStrings::kFileTooOld, major, minor, build);
    return 1;
}

void WriteProject(quarnel::Archive& ar, CMovieModel& movie) {
    ProjectHeader::Write(ar);
    movie.Serialize(ar, kModelSchema);
}

std::unique_ptr<CMovieModel> ReadProject(quarnel::Archive& ar, uint16_t& schema) {
    const ProjectHeader header = ProjectHeader::Read(ar);
    CheckProjectVersion(header.magic, header.major, header.minor, header.build);
    // Set before the body is loaded, so the caller has the schema even when loading throws.
    schema = header.schema;
    auto movie = LoadMovieModel(ar, header.schema);
    // Only a damaged or crafted file holds a stage or a rate no SWF file states: the editor could neither
    // show nor build it.
    if (const std::string problem = MovieSettingsProblem(*movie); !problem.empty())
        throw quarnel::ArchiveError(quarnel::ArchiveError::Generic, problem);
    // Deeper chains only come from crafted files; drawing and searching them could exhaust the stack, and
    // no build would take them.
    if (const CTimeline* symbol = FindSymbolNestedTooDeeply(*movie))
        throw quarnel::ArchiveError(quarnel::ArchiveError::Generic, NestedTooDeeplyMessage(*movie, *symbol));
    return movie;
}

std::unique_ptr<CMovieModel> LoadProjectFile(const std::filesystem::path& path) {
    quarnel::Archive ar(quarnel::Archive::Mode::Load, path);
    uint16_t schema = 0;
    return ReadProject(ar, schema);
}
