// The slide-show movie: stage, scene, the photo clip or the published photos, the play control and the
// frame script.
#include "templates/lumiroll/lumiroll_builder.h"
#include "templates/lumiroll/lumiroll_strings.h"

#include "templates/common/action_text.h"
#include "templates/common/photo_pages.h"

#include "model/bitmap_element.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/xml.h"

#include <charconv>
#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

namespace lumiroll {

namespace {

// A click ends the automatic show before it moves on, so the running interval does not change the
// photo again behind the user's back.
constexpr char kClickScript[] = "on (release)\n{\n\tthis._parent.autoplay=false;\n\tclearInterval(this._parent.timeid);"
                                "\n\tthis._parent.NextPhoto();\n}";

void Report(const std::string& text) {
    quarnel::ShowMessage(text, quarnel::MessageKind::Error, quarnel::MessageButtons::Ok, LumirollStrings::kTitle);
}

// If the values cannot be filled in, the unformatted text is used, so a message still appears.
std::string Fill(const char* text, const std::vector<ActionValue>& values) {
    return FormatActionText(text, values).value_or(text);
}

// Frame 1 of the layer, a keyframe.
CFrame* FirstKeyframe(CLayer* layer) {
    if (!layer->GetFrame(1))
        layer->AddFrame(1);
    CFrame* frame = layer->GetFrame(1);
    if (frame && !frame->IsKeyframe()) {
        // The frame exists but is no keyframe yet; the layer's numbering and spans are brought up
        // to date after the change.
        frame->m_keyWord = 1;
        layer->RenumberFrames();
        layer->RefreshSpans();
    }
    return frame;
}

// A new instance starts at (2000, 2000), the point around which PlaceButton lays out its
// positions. The caller may pass id 0 as a placeholder and set the real id once the symbol exists.
CInstance* AddInstance(CFrame* frame, CMovieModel& movie, int32_t kind, int32_t id) {
    auto instance = std::make_unique<CInstance>();
    instance->m_refs.emplace_back(kind, id);
    instance->m_positionX = 2000.0;
    instance->m_positionY = 2000.0;
    return frame->AddInstance(std::move(instance), movie);
}

} // namespace

// Looked up once, on the first call; the returned reference stays valid until the program ends.
const std::string& GetModuleFolder() {
    static const std::string folder = quarnel::ThisModuleFolder().string();
    return folder;
}

std::string GetFileNameOfPath(const std::string& path) {
    return FileNameOfPath(path);
}

// Puts the button 30 units inside the chosen edge. For a 400 × 300 stage left gives x = 2030 - 200
// = 1830, right 2170, top y = 2030 - 150 = 1880 and bottom 2120; the other coordinate keeps its
// default. An unknown position counts as bottom. The two side positions use the same scale and
// rotation magnitudes with opposite signs.
ButtonPlacement PlaceButton(int position, int w, int h) {
    ButtonPlacement p;
    switch (position) {
    case kLeft:
        p.x = 2030 - w * 0.5;
        p.scale = -0.001;
        p.rotationTerm = -995.2;
        p.turned = true;
        break;
    case kRight:
        p.x = 1970 + w * 0.5;
        p.scale = 0.001;
        p.rotationTerm = 995.2;
        p.turned = true;
        break;
    case kTop:
        p.y = 2030 - h * 0.5;
        break;
    default:
        p.y = 1970 + h * 0.5;
        break;
    }
    return p;
}

std::string FormatFixed6(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

CLumirollBuilder::CLumirollBuilder(CMovieModel* movie) : CTemplateBuilder(movie) {
    if (!m_movie)
        return;
    // A movie handed in may have no scene yet, while Build needs one to put its layers in.
    if (m_movie->m_scenes.empty())
        m_movie->CreateScene("Scene 1");
    if (!m_movie->m_scenes.empty())
        m_scene = m_movie->m_scenes.front().get();
    // The next default scene name is "Scene 2".
    m_movie->m_sceneCounter = 1;
    if (m_scene)
        m_scene->m_name = "Template";
    m_templateFolder = GetModuleFolder() + "/";
}

CLumirollBuilder::~CLumirollBuilder() = default;

// File names are appended to the folder by plain concatenation, so it has to end with a slash:
// "a/b" becomes "a/b/". An empty folder stays empty and leaves the names relative.
void CLumirollBuilder::SetTemplateFolder(const std::string& folder) {
    m_templateFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// Settings must be complete before the call. Unreadable photos go first, because the file copies,
// the clip's frames and the script's photo count all read the same list afterwards. The script
// comes last, since it writes out the sizes that PreparePhotoFiles collected. Null means that
// there is no movie or scene, or that the clip or the button failed.
CMovieModel* CLumirollBuilder::Build() {
    if (!m_movie || !m_scene)
        return nullptr;
    m_movie->m_stageWidth = m_settings.width;
    m_movie->m_stageHeight = m_settings.height;
    m_movie->m_background = int32_t(m_settings.backgroundColour);
    DropUnreadablePhotos();
    PreparePhotoFiles();
    if (!BuildPhotoClip(m_settings.embedded) || !BuildButton())
        return nullptr;
    BuildScript(m_settings.embedded);
    return m_movie;
}

void CLumirollBuilder::DropUnreadablePhotos() {
    // A photo deleted or spoilt since it was listed would leave an empty frame or a name the movie cannot
    // load: it is left out, with a message.
    std::vector<std::string> kept;
    for (const std::string& path : m_settings.photos) {
        try {
            // Decoded only to see whether it throws; the image itself is discarded.
            quarnel::DecodeImageFile(path, {false, {}});
            kept.push_back(path);
        } catch (const std::exception&) {
            Report(Fill(LumirollStrings::kUnreadablePhoto, {path}));
        }
    }
    m_settings.photos = std::move(kept);
}

void CLumirollBuilder::PreparePhotoFiles() {
    if (m_settings.embedded == 1)
        return;
    std::vector<std::string> names;
    for (const std::string& path : m_settings.photos)
        names.push_back(GetFileNameOfPath(path));
    // Photos of one name from different folders would overwrite each other's copy.
    if (std::optional<std::vector<std::string>> unique = MakeUniqueNames(names))
        names = std::move(*unique);
    std::error_code ec;
    fs::create_directories(m_settings.publishFolder, ec);
    for (size_t k = 0; k < m_settings.photos.size(); ++k) {
        const std::string& path = m_settings.photos[k];
        const fs::path target = fs::path(m_settings.publishFolder) / names[k];
        PhotoInfo info{names[k], 0, 0};
        try {
            const quarnel::DecodedImage image = quarnel::DecodeImageFile(path, {false, {}});
            // Integer halves, so 401 pixels give 200. The viewer symbol moves each photo left and
            // up by these values times Scale, which centres it.
            info.halfWidth = image.First().Width() / 2;
            info.halfHeight = image.First().Height() / 2;
            // With the error code, a target that does not exist yet gives false instead of an
            // exception, which would be reported below as an unwritable photo.
            const bool same = fs::path(path) == target || fs::equivalent(fs::path(path), target, ec);
            // A photo chosen from the publish folder itself is already there, in its own format.
            if (!same)
                quarnel::WriteImageFile(target, quarnel::EncodeJpeg(image.First()));
        } catch (const std::exception& e) {
            Report(Fill(LumirollStrings::kUnwritablePhoto, {path, std::string(e.what())}));
        }
        // Added even after a failure, so that the entries stay in step with the photo list and the
        // script's total; a photo that could not be decoded keeps sizes of 0.
        m_photoInfos.push_back(info);
    }
}

// The instance must already hold a reference, since its first one receives the imported id. An
// item without a library name gets one made from the id, such as "Symbol 12".
bool CLumirollBuilder::ImportSymbol(const std::string& file, CInstance& instance) {
    int32_t kind = 0, id = 0;
    // The loader has shown why a file could not be read.
    if (m_movie->ImportFile(m_templateFolder + file, &kind, &id) != 1)
        return false;
    instance.m_refs.front().m_elementId = id;
    instance.m_libraryName = GetLibraryItemName(id, kind);
    if (instance.m_libraryName.empty())
        instance.m_libraryName = "Symbol " + std::to_string(id);
    return true;
}

// Either places the viewer symbol, which loads published photos at run time, or builds a clip with
// one keyframe for each photo. Both ways use an instance called "mc", made first with id 0 and
// pointed at its symbol afterwards.
bool CLumirollBuilder::BuildPhotoClip(int embedded) {
    CLayer* layer = m_scene->CreateLayer("", 2, false);
    if (!layer)
        return false;
    layer->m_name = "Layer 1";
    CFrame* frame = FirstKeyframe(layer);
    CInstance* mc = AddInstance(frame, *m_movie, ElementKind::MovieClip, 0);
    mc->SetInstanceName("mc");
    if (m_settings.nextOnClick)
        mc->m_instanceScript = kClickScript;
    if (embedded == 0)
        return ImportSymbol("mc.jwc", *mc);

    // Set only for photos inside the movie; the viewer symbol applies the script's Scale variable
    // itself.
    mc->m_scaleX = mc->m_scaleY = m_settings.scale;
    CTimeline* clip = m_movie->CreateTimeline(TimelineKind::MovieClip, "");
    if (!clip || clip->m_layers.empty())
        return false;
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
    // The library item has to be registered before its name can be looked up two lines below.
    m_movie->AssignSymbolName(std::move(item));
    mc->m_refs.front().m_elementId = clip->m_id;
    mc->m_libraryName = GetLibraryItemName(clip->m_id, ElementKind::MovieClip);

    CLayer* photos = clip->m_layers.front().get();
    CFrame* photoFrame = FirstKeyframe(photos);
    const size_t n = m_settings.photos.size();
    for (size_t k = 0; k < n; ++k) {
        const std::string& path = m_settings.photos[k];
        // Each photo's frame stops the clip, so it does not run through the photos by itself.
        photoFrame->m_script = "stop();";
        // A photo that gives no picture leaves its frame empty, and the later photos keep their
        // frame numbers.
        if (auto picture = NewBitmapElementFromFile(path)) {
            picture->m_name = path;
            const CBitmapElement* image = m_movie->FindImage(m_movie->AddImage(std::move(picture)));
            if (CShapeElement* shape = AddBitmapShape(image, nullptr)) {
                CInstance* shown = AddInstance(photoFrame, *m_movie, ElementKind::Shape, shape->m_id);
                shown->SetBounds(CPoint2D(shape->m_left, shape->m_top), CPoint2D(shape->m_right, shape->m_bottom));
            }
        }
        // Photo k sits on frame k + 1: with three photos, keyframes 2 and 3 are inserted after the
        // first and second, and none after the last. Without photos the clip keeps its single
        // frame.
        if (k + 1 < n) {
            photos->InsertKeyframe(int(k) + 2, 1);
            photoFrame = photos->GetFrame(int(k) + 2);
        }
    }
    photos->RefreshSpans();
    return true;
}

// Uses the scene's first layer, so the scene must have one. The placement is set before the
// import, which changes only the symbol id and the library name.
bool CLumirollBuilder::BuildButton() {
    CLayer* layer = m_scene->m_layers.front().get();
    layer->m_name = "Layer 2";
    CInstance* button = AddInstance(FirstKeyframe(layer), *m_movie, ElementKind::MovieClip, 0);
    const ButtonPlacement p = PlaceButton(m_settings.buttonPosition, m_settings.width, m_settings.height);
    button->m_positionX = p.x;
    button->m_positionY = p.y;
    button->m_scaleX = button->m_scaleY = p.scale;
    if (p.turned) {
        button->m_b = button->m_c = p.rotationTerm;
        button->m_transformKind = 1;
    }
    return ImportSymbol("button.jwc", *button);
}

void CLumirollBuilder::BuildScript(int embedded) {
    CLayer* layer = m_scene->CreateLayer("Action Layer", 1, false);
    if (!layer)
        return;
    CFrame* frame = FirstKeyframe(layer);
    const std::string templateFile = m_templateFolder + "template.xml";
    // The interval is a whole number of seconds, and the appended zeros turn it into milliseconds:
    // 3 gives "var time=3000;".
    std::string script = "var totalPhotos=" + std::to_string(m_settings.photos.size()) + ";\nvar time=" +
                         std::to_string(m_settings.interval) + "000;\n";
    script += "var Scale=" + FormatFixed6(m_settings.scale) + ";\n";
    AppendTemplateText(templateFile, "Initialize", script);
    if (embedded == 0) {
        // The brace opened here is not closed by this code, so the template's "Action" text has to
        // finish the function.
        script += "\nfunction LoadPhotosInfo()\n{\n";
        for (const PhotoInfo& info : m_photoInfos) {
            // Escaped, so that a quote or backslash in a file name does not end or alter the
            // string in the script.
            script += "\tphotoList.push(\"" + EscapeStringLiteral(info.name) + "\");\n";
            script += "\tphotoWidth.push(" + std::to_string(info.halfWidth) + ");\n\tphotoHeight.push(" +
                      std::to_string(info.halfHeight) + ");\n";
        }
        AppendTemplateText(templateFile, "Action", script);
    } else {
        AppendTemplateText(templateFile, "Action2", script);
    }
    if (m_settings.fullScreen == 1)
        script += "\nvar isfull=true;\ngetURL(\"FSCommand:fullscreen\", 1);";
    else
        script += "\nvar isfull=false;";
    if (m_settings.autoPlay)
        script += "\nAutoPlay();";
    frame->m_script = script;
}

// False means only that the file could not be loaded. A root of another name or a missing element
// adds nothing and still gives true. The root's name is compared without regard to case, the
// element's name exactly.
bool CLumirollBuilder::AppendTemplateText(const std::string& path, const std::string& element, std::string& target) {
    pugi::xml_document document;
    const quarnel::XmlLoadResult loaded = quarnel::LoadXmlFile(document, path);
    if (!loaded) {
        Report(loaded.message);
        return false;
    }
    const pugi::xml_node root = document.document_element();
    if (strcasecmp(root.name(), "Template") != 0)
        return true;
    if (const pugi::xml_node node = root.child(element.c_str()))
        target += quarnel::XmlText(node);
    return true;
}

} // namespace lumiroll
