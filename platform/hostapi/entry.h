#pragma once
// The seven functions a business module exports, with C linkage.
#include <cstdint>

class TComponent;
class TCustomForm;

extern "C" {
using BizGetDevInfoFn = void (*)(char* name, std::int32_t* version1, std::int32_t* version2);
using BizInitFn = void (*)(std::int32_t reserved1, const char* resourceFile, void* host, std::int32_t reserved2);
using BizUninitFn = void (*)();
using BizGetCategoryFn = const char* (*)();
using BizGetAllEntryFn = const char* (*)();
using BizGetLayoutFn = const char* (*)(std::int32_t reserved);
// The created business window, or null for an unknown entry name.
using BizEntryFn = TCustomForm* (*)(const char* name, TComponent* owner);
}
