#include "pooled.h"

#include <algorithm>

namespace host {

// ---- BizPacker

const std::uint8_t* BizPacker::GetPackBuffer() {
  if (failBuffer) {
    failBuffer = false;
    return nullptr;
  }
  return reinterpret_cast<const std::uint8_t*>(bytes_.data());
}

std::int32_t BizPacker::GetPackSize() { return static_cast<std::int32_t>(bytes_.size()); }

IPackColumn* BizPacker::FieldByName(const rt::Variant& name) {
  int i = packet_.IndexOf(name.ToStr());
  return i < 0 ? nullptr : cols_[i].get();
}

void BizPacker::BeginPack() {
  packet_ = Packet{};
  packet_.rows.emplace_back();
  cols_.clear();
}

void BizPacker::Add(const std::string& name, ColType t, std::int32_t width) {
  if (packet_.rows.empty()) packet_.rows.emplace_back();
  Column c{name, t, width};
  packet_.columns.push_back(c);
  packet_.rows[0].push_back(DefaultValue(c));
  cols_.push_back(std::make_unique<Col>(this, static_cast<int>(packet_.columns.size()) - 1));
}

void BizPacker::AddIntField(const std::string& name) { Add(name, ColType::Int, 0); }
void BizPacker::AddFloatField(const std::string& name, std::uint8_t decimals) { Add(name, ColType::Float, decimals); }
void BizPacker::AddStrField(const std::string& name, std::int32_t width) { Add(name, ColType::Str, width); }
void BizPacker::AddRawField(const std::string& name, std::int32_t size) { Add(name, ColType::Raw, size); }

void BizPacker::EndPack() { bytes_ = packet_.Encode(); }

void BizPacker::CopyFieldsFrom(IBizUnpacker* reader) {
  if (auto* r = dynamic_cast<BizUnpacker*>(reader)) {
    for (const Column& c : r->Current().columns) Add(c.name, c.type, c.width);
    return;
  }
  if (!reader) return;
  for (int i = 0; i < reader->FieldCount(); ++i)
    if (IUnpackColumn* c = reader->FieldOf(i)) AddStrField(c->Name(), 255);
}

void BizPacker::Col::SetValue(const rt::Variant& v) {
  p_->packet_.rows[0][i_] = FitValue(p_->packet_.columns[i_], v);
}

// ---- BizUnpacker

bool BizUnpacker::OpenPacket(const std::uint8_t* bytes, std::int32_t length) {
  cols_.clear();
  row_ = 0;
  auto p = Packet::Decode(bytes, length > 0 ? static_cast<std::size_t>(length) : 0);
  if (!p) {
    packet_ = Packet{};
    status_ = -1;
    return false;
  }
  packet_ = std::move(*p);
  status_ = 0;
  for (std::size_t i = 0; i < packet_.columns.size(); ++i) cols_.push_back(std::make_unique<Col>(this, static_cast<int>(i)));
  return true;
}

IUnpackColumn* BizUnpacker::FieldOf(const rt::Variant& key) {
  int i = key.IsInt() ? key.ToInt() : packet_.IndexOf(key.ToStr());
  if (i < 0 || i >= static_cast<int>(cols_.size())) return nullptr;
  return cols_[i].get();
}

rt::Variant BizUnpacker::Col::Value() {
  const Packet& p = r_->packet_;
  if (r_->row_ < 0 || r_->row_ >= static_cast<int>(p.rows.size())) return DefaultValue(p.columns[i_]);
  return p.rows[r_->row_][i_];
}

// ---- W4Packer

const std::uint8_t* W4Packer::GetChannelBuffer() {
  bytes_ = frame_.Encode();
  return reinterpret_cast<const std::uint8_t*>(bytes_.data());
}

// Leaves the buffer GetChannelBuffer handed out alone.
std::int32_t W4Packer::GetChannelLength() { return static_cast<std::int32_t>(frame_.Encode().size()); }

void W4Packer::SetBizData(const std::uint8_t* bytes, std::int32_t length) {
  frame_.body.assign(reinterpret_cast<const char*>(bytes), length > 0 ? static_cast<std::size_t>(length) : 0);
}

// ---- W4Unpacker

bool W4Unpacker::OpenChannelAnswer(const std::uint8_t* bytes, std::int32_t length) {
  auto f = AnswerFrame::Decode(bytes, length > 0 ? static_cast<std::size_t>(length) : 0);
  if (!f) {
    frame_ = AnswerFrame{};
    errorNo_ = unreadableErrorNo;
    errorText_ = "应答数据包格式错误";
    return false;
  }
  frame_ = std::move(*f);
  errorNo_ = 0;
  errorText_.clear();
  return true;
}

// ---- ObjectPool

ObjectPool::~ObjectPool() {
  for (IPooledObject* o : lent_) delete o;
}

IPooledObject* ObjectPool::BorrowObject(const std::string& className) {
  IPooledObject* o = nullptr;
  if (className == "TBiz2Packer") o = new BizPacker;
  else if (className == "TBiz2Unpacker") o = new BizUnpacker;
  else if (className == "TW4CommDataPacker") o = new W4Packer;
  else if (className == "TW4CommDataUnpacker") o = new W4Unpacker;
  if (!o) return nullptr;
  ++borrowed_;
  lent_.push_back(o);
  return o;
}

void ObjectPool::ReturnObject(IPooledObject* object) {
  auto it = std::find(lent_.begin(), lent_.end(), object);
  if (it == lent_.end()) return;
  lent_.erase(it);
  ++returned_;
  returnOrder_.push_back(object->PoolClassName());
  delete object;
}

}  // namespace host
