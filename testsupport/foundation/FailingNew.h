#pragma once
// Runs the other threads out of memory for the C++ allocator while it
// lives, which the toolkit's hooks (FailingMemory.h) never see: on every
// thread but the one that made it, the first `allowed` requests to
// operator new succeed and each further one fails, the plain forms
// throwing std::bad_alloc and the nothrow forms giving null. The thread
// that made it allocates as usual. Only a test program linking
// testsupport_failing_new has it: the global operators are replaced there,
// and pass every request on to malloc while none lives.

#include <cstdint>

class CFailingNew {
public:
    explicit CFailingNew(int32_t allowed = 0);
    ~CFailingNew();
    CFailingNew(const CFailingNew&) = delete;
    CFailingNew& operator=(const CFailingNew&) = delete;

    // Requests refused since it was made.
    static int32_t Refused();
};
