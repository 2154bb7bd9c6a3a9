#pragma once
// TSafeList: a list that frees the items it removes. With ItemKind '0' the items
// are objects (derived from TSafeObject) and are destroyed; with any other kind
// they are plain memory blocks (from NewBlock) and are released. With OwnsItems
// false nothing is freed. The list takes no lock.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <vector>

// The base of the objects a TSafeList of kind '0' holds.
class TSafeObject {
 public:
  virtual ~TSafeObject();
};

class TSafeList {
 public:
  TSafeList() = default;
  virtual ~TSafeList();
  TSafeList(const TSafeList&) = delete;
  TSafeList& operator=(const TSafeList&) = delete;

  bool OwnsItems = true;
  char ItemKind() const { return itemKind_; }
  void SetItemKind(char kind) { itemKind_ = kind; }

  int Count() const { return static_cast<int>(items_.size()); }
  void* Items(int index) const { return items_.at(index); }
  // An object goes in through its TSafeObject base, a block as it is.
  int Add(TSafeObject* item) { return Add(static_cast<void*>(item)); }
  int Add(void* item);
  // Removes and frees one item.
  void Delete(int index);
  // Removes one item without freeing it.
  void* Extract(int index);
  void Clear();

  // A zeroed memory block for a list of another kind than '0', for a record
  // that holds no objects.
  template <typename T>
  static T* NewBlock() {
    static_assert(std::is_trivially_copyable_v<T>, "a memory block holds a plain record");
    void* p = std::calloc(1, sizeof(T));
    if (!p) throw std::bad_alloc();
    return new (p) T;
  }

 private:
  void FreeItem(void* item);
  std::vector<void*> items_;
  char itemKind_ = '0';
};
