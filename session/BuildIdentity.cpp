/*
 * Builds the two texts that identify the running program and its physics library. programIdentity
 * hands an empty string to dl_iterate_phdr, whose callback walks the program's note segments and
 * appends the build id to it as hex. A string still empty afterwards means that no such note was
 * found, and the text then says "none".
 */
#include "session/BuildIdentity.h"

#include <LinearMath/btScalar.h>
#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>

#ifndef JOINT6DOF_VERSION
#error "JOINT6DOF_VERSION must be defined by the build"
#endif

namespace {

// The GNU build-id note of the program itself (the first object that dl_iterate_phdr reports).
int findBuildId(dl_phdr_info* info, size_t, void* data) {
    std::string& id = *static_cast<std::string*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        const char* note = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        size_t left = header.p_memsz;
        while (left >= sizeof(ElfW(Nhdr))) {
            ElfW(Nhdr) entry;
            std::memcpy(&entry, note, sizeof entry);
            // Name and description are each padded to a multiple of four: a length of 5 takes 8
            // bytes, 20 stays 20.
            const size_t name = (entry.n_namesz + 3) & ~size_t(3);
            const size_t description = (entry.n_descsz + 3) & ~size_t(3);
            const size_t size = sizeof entry + name + description;
            // An entry that claims more than the segment has left ends this segment's walk before
            // its name or bytes are read.
            if (size > left)
                break;
            if (entry.n_type == NT_GNU_BUILD_ID && entry.n_namesz == 4 &&
                std::memcmp(note + sizeof entry, "GNU", 4) == 0) {
                const auto* bytes =
                    reinterpret_cast<const unsigned char*>(note + sizeof entry + name);
                char hex[3];
                for (size_t b = 0; b < entry.n_descsz; ++b) {
                    std::snprintf(hex, sizeof hex, "%02x", bytes[b]);
                    id += hex;
                }
                return 1;
            }
            note += size;
            left -= size;
        }
    }
    // A nonzero return stops dl_iterate_phdr after its first object.
    return 1;  // only the program itself, not the libraries after it
}

}  // namespace

std::string programIdentity() {
    std::string id;
    dl_iterate_phdr(findBuildId, &id);
    return std::string("joint6dof " JOINT6DOF_VERSION " build ") + (id.empty() ? "none" : id);
}

std::string physicsIdentity() {
    return "bullet " + std::to_string(btGetVersion()) +
           (btIsDoublePrecision() ? " double" : " float");
}
