#pragma once

/// Marks for the binding generator (tools/bindgen). They expand to nothing for the compiler.
///
/// QV_PROPERTY on a getter `T Name() const` and a setter `void Name(T)` makes them one property.
/// QV_NO_SCRIPT on a public member or class keeps it out of the scripts and host.d.ts.
#if defined(__clang__) && defined(QV_BINDGEN)
#define QV_PROPERTY [[clang::annotate("qv:property")]]
#define QV_NO_SCRIPT [[clang::annotate("qv:no-script")]]
#else
#define QV_PROPERTY
#define QV_NO_SCRIPT
#endif
