// The library's exports as an outside caller reaches them: the shared
// library opened with dlopen and each export found by its plain name.
#pragma once
#include <dlfcn.h>

#include <cstdio>

#include "brimo_tables.h"

namespace brimo_tools {

struct Exports {
  decltype(&STEAMX) steamx;
  decltype(&FREONX) freonx;
  decltype(&ARPETX) arpetx;
  decltype(&CRITX) critx;
  decltype(&NGASX) ngasx;
  decltype(&AIRX) airx;
  decltype(&PSYCHROX) psychrox;
  decltype(&ZMTP_EXPORT) zmtp;
  decltype(&ZMTPX_EXPORT) zmtpx;
  decltype(&PROCESSX) processx;
};

template <typename Fn>
bool FindExport(void *library, const char *name, Fn &fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (!fn) std::fprintf(stderr, "%s not exported\n", name);
  return fn != nullptr;
}

// Opens the library at path and finds every export; false, with the reason
// on standard error, when it cannot. The library stays open.
inline bool OpenExports(const char *path, Exports &e) {
  void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return false;
  }
  return FindExport(library, "STEAMX", e.steamx) && FindExport(library, "FREONX", e.freonx) &&
         FindExport(library, "ARPETX", e.arpetx) && FindExport(library, "CRITX", e.critx) &&
         FindExport(library, "NGASX", e.ngasx) && FindExport(library, "AIRX", e.airx) &&
         FindExport(library, "PSYCHROX", e.psychrox) &&
         FindExport(library, "ZMTP_EXPORT", e.zmtp) &&
         FindExport(library, "ZMTPX_EXPORT", e.zmtpx) &&
         FindExport(library, "PROCESSX", e.processx);
}

}  // namespace brimo_tools
