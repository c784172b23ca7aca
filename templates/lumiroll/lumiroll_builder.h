#pragma once

#include "templates/common/template_builder.h"

#include <cstdint>
#include <string>
#include <vector>

class CInstance;
class CMovieModel;
class CTimeline;

namespace lumiroll {

// The plug-in module's folder (where its template files lie), without a trailing separator; worked out
// once.
const std::string& GetModuleFolder();
// The text after the path's last separator, or the whole text when it has none.
std::string GetFileNameOfPath(const std::string& path);

// One photo published beside the movie: its file name there and half its pixel size.
struct PhotoInfo {
    std::string name;
    int halfWidth = 0;
    int halfHeight = 0;
};

// Where the play control sits.
enum ButtonPosition { kBottom = 0, kLeft = 1, kRight = 2, kTop = 3 };

// The play control's transform on a w by h stage.
struct ButtonPlacement {
    double x = 2000, y = 2000;
    double scale = 1;         // both scales
    double rotationTerm = 0;  // both off-diagonal terms
    bool turned = false;      // the rotation flag
};
ButtonPlacement PlaceButton(int position, int w, int h);

// The number as "%f" writes it in the C locale (six decimals), whatever the user's locale.
std::string FormatFixed6(double value);

// What the wizard gathers for one slide show.
struct LumirollSettings {
    std::vector<std::string> photos; // full paths, in list order
    double scale = 1;                // photo pixels to movie pixels
    int width = 400;
    int height = 300;
    uint32_t backgroundColour = 0x000000; // 0x00BBGGRR
    int interval = 2;                     // seconds
    int buttonPosition = kBottom;
    int fullScreen = 0;
    int nextOnClick = 1;
    int autoPlay = 1;
    std::string publishFolder;
    int embedded = 0; // 1: the photos become pictures inside the movie
};

// Builds the slide-show movie: the stage, the scene "Template" with its three layers, the photos (inside a
// clip, or as JPEG files in the publish folder), the play control and the frame script over the template's
// texts.
class CLumirollBuilder : public CTemplateBuilder {
public:
    // Null: a new movie, current while the builder lives.
    explicit CLumirollBuilder(CMovieModel* movie);
    ~CLumirollBuilder() override;

    LumirollSettings& Settings() { return m_settings; }
    void SetEditorFlag(uint8_t flag) { m_editorFlag = flag; }
    // The folder of the three template files (the plug-in's own unless a caller sets another).
    void SetTemplateFolder(const std::string& folder);
    const std::string& GetTemplateFolder() const { return m_templateFolder; }
    CTimeline* GetScene() const { return m_scene; }
    const std::vector<PhotoInfo>& GetPhotoInfos() const { return m_photoInfos; }

    // The movie, or null after a message when a symbol file cannot be read. Called once.
    CMovieModel* Build();

    // Appends the text of the element of "template.xml"'s root "Template" (any case) to the target; false
    // after the reader's message when the file cannot be read. A missing element appends nothing.
    static bool AppendTemplateText(const std::string& path, const std::string& element, std::string& target);

private:
    void PreparePhotoFiles();
    void DropUnreadablePhotos();
    bool BuildPhotoClip(int embedded);
    bool BuildButton();
    void BuildScript(int embedded);
    bool ImportSymbol(const std::string& file, CInstance& instance);

    CTimeline* m_scene = nullptr;
    LumirollSettings m_settings;
    std::vector<PhotoInfo> m_photoInfos;
    std::string m_templateFolder;
    uint8_t m_editorFlag = 0; // kept for the caller; changes nothing in the movie
};

} // namespace lumiroll
