#pragma once
// The host's pooled objects and the pool that lends them.
#include <memory>
#include <string>
#include <vector>

#include "frames.h"
#include "hostapi/services.h"
#include "packet.h"

namespace host {

class BizPacker : public IBizPacker {
 public:
  std::string PoolClassName() const override { return "TBiz2Packer"; }
  const std::uint8_t* GetPackBuffer() override;
  std::int32_t GetPackSize() override;
  IPackColumn* FieldByName(const rt::Variant& name) override;
  void BeginPack() override;
  void AddIntField(const std::string& name) override;
  void AddFloatField(const std::string& name, std::uint8_t decimals) override;
  void AddStrField(const std::string& name, std::int32_t width) override;
  void AddRawField(const std::string& name, std::int32_t size) override;
  void EndPack() override;
  void CopyFieldsFrom(IBizUnpacker* reader) override;

  // What is declared and set now (tests look at it).
  const Packet& Current() const { return packet_; }
  // Refuses the next copy of the finished packet (GetPackBuffer gives null),
  // as a packer that cannot hand out its buffer.
  bool failBuffer = false;

 private:
  class Col : public IPackColumn {
   public:
    Col(BizPacker* p, int i) : p_(p), i_(i) {}
    void SetValue(const rt::Variant& v) override;

   private:
    BizPacker* p_;
    int i_;
  };
  void Add(const std::string& name, ColType t, std::int32_t width);
  Packet packet_;
  std::vector<std::unique_ptr<Col>> cols_;
  std::string bytes_;
};

class BizUnpacker : public IBizUnpacker {
 public:
  std::string PoolClassName() const override { return "TBiz2Unpacker"; }
  std::int32_t FieldCount() override { return static_cast<std::int32_t>(packet_.columns.size()); }
  std::int32_t RowCount() override { return static_cast<std::int32_t>(packet_.rows.size()); }
  std::int32_t Status() override { return status_; }
  IUnpackColumn* FieldOf(const rt::Variant& nameOrIndex) override;
  bool Eof() override { return row_ >= RowCount(); }
  bool OpenPacket(const std::uint8_t* bytes, std::int32_t length) override;
  void First() override { row_ = 0; }
  void Next() override { ++row_; }

  const Packet& Current() const { return packet_; }

 private:
  class Col : public IUnpackColumn {
   public:
    Col(BizUnpacker* r, int i) : r_(r), i_(i) {}
    std::string Name() override { return r_->packet_.columns[i_].name; }
    rt::Variant Value() override;

   private:
    BizUnpacker* r_;
    int i_;
  };
  Packet packet_;
  std::vector<std::unique_ptr<Col>> cols_;
  int row_ = 0;
  std::int32_t status_ = 0;
};

class W4Packer : public IW4Packer {
 public:
  std::string PoolClassName() const override { return "TW4CommDataPacker"; }
  void SetDestBranch(std::int32_t b) override { frame_.destBranch = b; }
  void SetFunctionId(std::int32_t f) override { frame_.functionId = f; }
  void SetSysNode(std::int32_t n) override { frame_.sysNode = n; }
  void SetWaitTimeout(std::int32_t ms) override { frame_.waitTimeout = ms; }
  const std::uint8_t* GetChannelBuffer() override;
  std::int32_t GetChannelLength() override;
  void SetBizData(const std::uint8_t* bytes, std::int32_t length) override;
  const RequestFrame& Frame() const { return frame_; }

 private:
  RequestFrame frame_;
  std::string bytes_;
};

class W4Unpacker : public IW4Unpacker {
 public:
  std::string PoolClassName() const override { return "TW4CommDataUnpacker"; }
  std::int32_t GetReturnCode() override { return frame_.returnCode; }
  const std::uint8_t* GetAnswerData() override { return reinterpret_cast<const std::uint8_t*>(frame_.body.data()); }
  std::int32_t GetAnswerSize() override { return static_cast<std::int32_t>(frame_.body.size()); }
  std::int32_t GetChannelErrorNo() override { return errorNo_; }
  std::string GetChannelErrorText() override { return errorText_; }
  bool OpenChannelAnswer(const std::uint8_t* bytes, std::int32_t length) override;

  // The error number an unreadable frame leaves (tests set 0, as a reader
  // that fails without saying why).
  std::int32_t unreadableErrorNo = -201;

 private:
  AnswerFrame frame_;
  std::int32_t errorNo_ = 0;
  std::string errorText_;
};

// Lends a new object per borrow and counts what comes back.
class ObjectPool : public IObjectPool {
 public:
  ~ObjectPool() override;
  IPooledObject* BorrowObject(const std::string& className) override;
  void ReturnObject(IPooledObject* object) override;

  int Borrowed() const { return borrowed_; }
  int Returned() const { return returned_; }
  int Outstanding() const { return borrowed_ - returned_; }
  // Class names in the order objects came back.
  const std::vector<std::string>& ReturnOrder() const { return returnOrder_; }
  // Objects out now, oldest first.
  const std::vector<IPooledObject*>& Lent() const { return lent_; }

 private:
  int borrowed_ = 0;
  int returned_ = 0;
  std::vector<std::string> returnOrder_;
  std::vector<IPooledObject*> lent_;
};

}  // namespace host
