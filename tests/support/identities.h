// What a host must see of each of our effects, written out once for every test: the effect
// tests, the conformance suite and scripts/qtractor-scan.sh (which reads the table's lines, so
// keep one effect to a line). The values are literal on purpose: a test that read them from
// the code under test could never fail.
#pragma once

#include <cstdint>
#include <string>

namespace quelvar {
namespace test {

struct Identity {
    const char* product;     // the .so's name
    const char* effectName;  // also the product string
    int32_t uniqueId;
    int32_t numParams;
    int32_t numPrograms;
};

constexpr Identity kIdentities[] = {
    {"Veltrane", "Veltrane v1.5", 0x2D2D2D94, 52, 16},
    {"Osmalith", "Osmalith v1.5", 0x2D2D2E5C, 10, 16},
    {"Wendrick", "Wendrick v1.5", 0x2D2D2DF8, 9, 16},
    {"Tarnwick", "Tarnwick v1.5", 0x2D2D2EC0, 6, 16},
    {"Brasquel", "Brasquel v1.5", 0x2D2D2F24, 2, 16},
};

constexpr const char* kVendor = "Quelvar";

// The row of a product, or null for a plug-in the table does not know.
inline const Identity* findIdentity(const std::string& product) {
    for (const Identity& identity : kIdentities)
        if (product == identity.product) return &identity;
    return nullptr;
}

}  // namespace test
}  // namespace quelvar
