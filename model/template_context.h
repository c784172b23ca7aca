#pragma once

#include <cstdint>
#include <string>

class CMovieModel;

// The request and the result of a template run between the editor, the template wizard and a template
// plug-in: a live object that code of all three modules calls, so its fields and the order of its virtual
// operations must stay as they are.
//
// The movie is the plug-in's: it was allocated by the plug-in and only the plug-in frees it, through its
// clean-up entry (ReleaseMovie, compiled into the plug-in). The destructor never touches it, and a caller
// that wants the movie copies it.
class CTemplateContext {
public:
    CTemplateContext(int32_t templateType, int32_t templateId, const std::string& productName)
        : m_templateType(templateType), m_templateId(templateId), m_productName(productName) {}

    virtual void SetTemplate(int32_t templateType, int32_t templateId) {
        m_templateType = templateType;
        m_templateId = templateId;
    }
    virtual CMovieModel* GetMovie() const { return m_movie; }
    virtual ~CTemplateContext() = default;

    CTemplateContext(const CTemplateContext&) = delete;
    CTemplateContext& operator=(const CTemplateContext&) = delete;

    void SetProductName(const std::string& name) { m_productName = name; }
    std::string GetProductName() const { return m_productName; }
    int32_t GetTemplateType() const { return m_templateType; }
    int32_t GetTemplateId() const { return m_templateId; }
    int32_t HasSavePath() const { return m_savePathFlag; }
    std::string GetSavePath() const { return m_path; }
    // The folder in which the plug-in saved files of its own; the new document is placed beside them.
    void SetSavePath(const std::string& folder) {
        m_savePathFlag = 1;
        m_path = folder;
    }
    // Holds the movie for the plug-in that built it; the plug-in keeps the ownership.
    void SetMovie(CMovieModel* movie) { m_movie = movie; }
    // For the plug-in's clean-up: deletes a held movie in the calling module and forgets it.
    void ReleaseMovie();

private:
    int32_t m_templateType;
    int32_t m_templateId;
    int32_t m_savePathFlag = 0;
    std::string m_path;
    std::string m_productName;
    CMovieModel* m_movie = nullptr;
};

#include "model/movie_model.h"

inline void CTemplateContext::ReleaseMovie() {
    if (m_movie) {
        delete m_movie;
        m_movie = nullptr;
    }
}
