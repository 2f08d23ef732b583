// How the platform library exports its C API: every call the suite makes is a plain C
// symbol of libnrivov.so; everything else stays hidden.
#pragma once

#ifdef __cplusplus
#define RIVOV_EXTERN_C extern "C"
#else
#define RIVOV_EXTERN_C
#endif

#define RIVOV_API RIVOV_EXTERN_C __attribute__((visibility("default")))
