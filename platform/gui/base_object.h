#pragma once
// Reference counting shared by views, bitmaps, fonts, paths and offscreen contexts.
// A new object holds one reference, owned by whoever created it; `remember` adds one and
// `forget` drops one, deleting the object at zero. Objects are created, remembered and
// forgotten on the UI thread only, so the count is a plain integer.
#include <cstring>

namespace VSTGUI {

class CBaseObject {
public:
    CBaseObject() = default;
    // A copy is a new object: it starts with one reference of its own.
    CBaseObject(const CBaseObject&) : references(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    void remember() { ++references; }
    void forget() {
        if (--references == 0) delete this;
    }
    int getNbReference() const { return references; }

    // Answers for its own class name and each base class name in turn.
    virtual bool isTypeOf(const char* name) const { return std::strcmp(name, "CBaseObject") == 0; }
    // A member-wise copy, or null where a class does not support copying.
    virtual CBaseObject* newCopy() const { return nullptr; }

private:
    int references = 1;
};

}  // namespace VSTGUI
