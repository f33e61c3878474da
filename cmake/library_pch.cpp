// The precompiled header every engine and game library shares is built with
// this source (CMakeLists.txt, rb_library_pch).
