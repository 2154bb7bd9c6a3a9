/*
 * Wraps one dlopen handle: Load replaces whatever was held, Symbol looks names up in it, and the
 * destructor closes it.
 */
#include "system/dynlib.h"

#include <dlfcn.h>

#include "system/files.h"

namespace sys {

DynLib::~DynLib() { Unload(); }

bool DynLib::Load(const std::string& path) {
  Unload();
  path_ = ResolveExisting(SharedLibraryName(path));
  // RTLD_NOW reports unresolved functions here rather than at a later call.
  handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = ::dlerror();
    error_ = e ? e : "cannot load " + path_;
    return false;
  }
  error_.clear();
  return true;
}

void DynLib::Unload() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

void* DynLib::Symbol(const std::string& name) const {
  if (!handle_) return nullptr;
  return ::dlsym(handle_, name.c_str());
}

}  // namespace sys
