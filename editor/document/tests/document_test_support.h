#pragma once

#include "editor/document/tests/document_test_folders.h"
#include "editor/frames/movie_document.h"
#include "model/editor_state.h"
#include "model/movie_model.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/init.h>

// wx for the whole test program, without a display: the console application object and one document
// manager, as the editor has.
class WxTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(wxInitialize());
        m_manager = new wxDocManager;
    }
    void TearDown() override {
        delete m_manager;
        wxUninitialize();
    }

private:
    wxDocManager* m_manager = nullptr;
};

inline ::testing::Environment* const kWxTestEnvironment = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

// A new movie document, made as the framework makes one.
inline std::unique_ptr<CUntitledDoc> NewMovieDocument() {
    auto doc = std::make_unique<CUntitledDoc>();
    EXPECT_TRUE(doc->OnNewDocument());
    return doc;
}

// Gives the document a FakeMovie in its movie's place (registered and current as that was) and starts
// its history afresh.
inline FakeMovie& InstallFakeMovie(CUntitledDoc& doc) {
    auto fake = std::make_unique<FakeMovie>();
    FakeMovie& raw = *fake;
    CMovieModel* old = doc.GetMovie();
    EXPECT_TRUE(ReplaceMovieInEditorState(old, fake.get(), true));
    if (GetEditorState().GetMovie() == old)
        GetEditorState().SetMovie(fake.get());
    doc.SetMovie(std::move(fake));
    doc.ResetHistory();
    return raw;
}
