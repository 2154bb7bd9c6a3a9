#include <cstdlib>
#include <cstring>

#include "hostapi/bizintf.h"
#include "hostapi/services.h"

// Out-of-line destructors keep each contract's type information in this
// library, shared by host and module.
TLinkObject::~TLinkObject() = default;
IHostService::~IHostService() = default;
IPooledObject::~IPooledObject() = default;
IPackColumn::~IPackColumn() = default;
IUnpackColumn::~IUnpackColumn() = default;

TBizDataBlock* NewBizDataBlock(std::int32_t kind, const void* bytes, std::int32_t size) {
  auto* b = new TBizDataBlock;
  b->Kind = kind;
  b->Size = size > 0 ? size : 0;
  b->Buffer = static_cast<std::uint8_t*>(std::malloc(b->Size ? b->Size : 1));
  if (bytes && b->Size) std::memcpy(b->Buffer, bytes, b->Size);
  return b;
}

void FreeBizDataBlock(TBizDataBlock* block) {
  if (!block) return;
  std::free(block->Buffer);
  delete block;
}
