#pragma once

#include "model/model_object.h"

#include <string>

#include "model/on_demand.h"

// Runtime-sharing linkage of a library item.
class CLinkage : public CModelObject {
public:
    enum Type : int32_t { None = 0, Export = 1, Import = 2 };

    // The linkage dialog's OK.
    void Set(int32_t type, const std::string& identifier, const std::string& url, const std::string& className,
             int32_t exportInFirstFrame);
    void SetClassName(const std::string& name) { m_className = name; }
    std::string GetIdentifier() const { return m_identifier; }
    std::string GetUrl() const { return m_url; }
    std::string GetClassName() const { return m_className; }
    // Blank text: no linkage. Otherwise an export whose identifier is the text after its first character;
    // a first character '1' asks for export in the first frame.
    void ParseFrom(const std::string& text);

    // int32 type; string identifier; string class name; string URL; int32 export in first frame.
    void Serialize(CArchive& ar, int schema) override;

    bool operator==(const CLinkage& other) const;
    // Stores what a new linkage stores.
    bool StoresDefaults() const {
        return m_type == None && m_exportInFirstFrame == 0 && m_identifier.empty() && m_className.empty() &&
               m_url.empty();
    }

    int32_t m_type = None;
    int32_t m_exportInFirstFrame = 0;
    std::string m_identifier;
    std::string m_className;
    std::string m_url;
};

class CMovieModel;

// Whether any library item, picture or sound of the movie other than `except` has a linkage of a type
// other than None with exactly this identifier (case counts). Two items must never share one.
bool IsLinkageIdentifierTaken(const CMovieModel& movie, const std::string& identifier,
                              const CLinkage* except = nullptr);

// A linkage kept only where one is set: stored as the linkage (a blank one when there is none); loading
// keeps it only when it is not blank.
void SerializeLinkage(CArchive& ar, int schema, OnDemand<CLinkage>& linkage);
