#pragma once

#include <cstdint>
#include <string>

class CMovieModel;

// The request and the result of a template run between the editor, the template wizard and a template
// plug-in. The movie the plug-in built belongs to whoever takes it from the context.
class CTemplateContext {
public:
    CTemplateContext(int32_t templateType, int32_t templateId, const std::string& productName)
        : m_templateType(templateType), m_templateId(templateId), m_productName(productName) {}
    virtual ~CTemplateContext() = default;

    virtual void SetTemplate(int32_t templateType, int32_t templateId) {
        m_templateType = templateType;
        m_templateId = templateId;
    }
    virtual CMovieModel* GetMovie() const { return m_movie; }
    void SetProductName(const std::string& name) { m_productName = name; }

    int32_t m_templateType;
    int32_t m_templateId;
    int32_t m_savePathFlag = 0;
    std::string m_path;
    std::string m_productName;
    CMovieModel* m_movie = nullptr;
};
