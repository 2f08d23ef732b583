// The declaration of a record class that adds no operation of its own: it takes its base's
// construction, lines and comparison. Its destructor is defined in its family's source, so
// the class's virtual table lives in that one object file.
#pragma once

#define DIFF_RECORD_NODE_CLASS(name, base) \
  class name : public base {               \
   public:                                 \
    using base::base;                      \
    ~name() override;                      \
  };

#define DIFF_RECORD_NODE_CLASS_ANCHOR(name) name::~name() = default;
