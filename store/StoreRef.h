#pragma once
// One reference to the document store for the length of an operation: a
// parser step, a conversion routine, a getter call. It is given back however
// the operation ends, so that a read error deep in a walk leaves the
// reference count as it found it.
#include "store/CorelSupport.h"

class StoreRef {
  public:
    StoreRef() : store_(CorelSupport::GetInstance()) {}
    ~StoreRef() { CorelSupport::Release(); }
    StoreRef(const StoreRef&) = delete;
    StoreRef& operator=(const StoreRef&) = delete;
    CorelSupport* operator->() const { return store_; }
    CorelSupport* get() const { return store_; }
    RStreamBuffer* Stream() const { return store_->GetStreamBuffer(); }
    Corel5StructReader* Reader() const { return store_->GetRecordReader(); }

  private:
    CorelSupport* store_;
};
