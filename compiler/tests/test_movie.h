#pragma once

#include "compiler/scriptloom.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Small movies for the tests, assembled with the SWF library: a header, then tags in the order added.
namespace scriptloom::test {

class TestMovie {
public:
    TestMovie(int version, double fps);

    void DoAction(const std::vector<unsigned char>& actions);
    void ShowFrame();
    // A filled square of the given side in pixels, with its top left corner at the origin.
    void Square(uint16_t id, int side);
    // A button showing the character in all four states, with these BUTTONCONDACTION records.
    void Button(uint16_t id, uint16_t character, const std::vector<unsigned char>& conditionActions);
    // An empty one-frame movie clip.
    void EmptySprite(uint16_t id);
    // A one-frame movie clip showing the character at its origin.
    void SpriteOf(uint16_t id, uint16_t character);
    // Places the character at the depth and position (pixels), with optional CLIPACTIONS and name.
    void Place(uint16_t character, uint16_t depth, int x, int y, const std::vector<unsigned char>& clipActions = {},
               const std::string& name = {});
    // ExportAssets of one character.
    void Export(uint16_t id, const std::string& name);
    // DoInitAction of a sprite.
    void InitAction(uint16_t sprite, const std::vector<unsigned char>& actions);
    // Each class of the compiler's class walk that has code, as a movie built by the editor has it: an
    // empty sprite exported as "__Packages.<name>" whose init actions define the class, ids counting from
    // firstId, in the walk's order. The messages of the walk are added to `messages` as "file:line: text",
    // the names of the classes with code to `names`.
    void ClassSprites(SWFCompiler& compiler, uint16_t firstId, std::string& messages, std::vector<std::string>* names = nullptr);

    // The file; frameCount is the number of ShowFrame tags added.
    std::vector<unsigned char> Bytes() const;

private:
    void Raw(uint32_t code, const std::vector<unsigned char>& body);

    int m_version;
    double m_fps;
    int m_frames = 0;
    std::vector<unsigned char> m_tags;
};

// The class path of the test program's compilers (their look-ups have no context): the program's own
// Classes/FP7 first, then these folders, absolute or counting from the current file's folder.
void SetClassPath(std::vector<std::filesystem::path> folders);
// A compiler of the SWF version with the scene callbacks of MakeButtonMovie and the class path above.
void UseClassPath(SWFCompiler& compiler);

// Compiles a script text with the compiler; the bytes, or a failure with the messages.
struct Compiled {
    int result = 0;
    std::vector<unsigned char> bytes;
    std::string messages;
};
Compiled CompileText(SWFCompiler& compiler, _CODE_TYPE type, const std::string& text, int sceneNumber);

// The bytes as upper-case hex pairs with a space between them: "96 02 00".
std::string Hex(const std::vector<unsigned char>& bytes);

} // namespace scriptloom::test
