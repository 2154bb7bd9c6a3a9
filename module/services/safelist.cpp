/*
 * Delete takes the item out through Extract, so a bad index throws before anything is freed.
 */
#include "services/safelist.h"

TSafeObject::~TSafeObject() = default;

TSafeList::~TSafeList() { Clear(); }

int TSafeList::Add(void* item) {
  items_.push_back(item);
  return Count() - 1;
}

void TSafeList::Delete(int index) {
  void* item = Extract(index);
  if (OwnsItems) FreeItem(item);
}

void* TSafeList::Extract(int index) {
  void* item = items_.at(index);
  items_.erase(items_.begin() + index);
  return item;
}

void TSafeList::Clear() {
  // The list is already empty when destructors run, so one that reaches back into it finds no
  // freed item.
  std::vector<void*> items;
  items.swap(items_);
  if (!OwnsItems) return;
  for (void* item : items) FreeItem(item);
}

void TSafeList::FreeItem(void* item) {
  if (!item) return;
  if (itemKind_ == '0') delete static_cast<TSafeObject*>(item);
  else std::free(item);
}
