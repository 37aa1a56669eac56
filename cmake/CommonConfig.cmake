# Flags every target of the project shares, held in one INTERFACE target.
add_library(taviro_flags INTERFACE)
target_compile_features(taviro_flags INTERFACE cxx_std_20)
target_compile_options(taviro_flags INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(taviro_flags INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_STRICT_ITERATORS
    QT_USE_QSTRINGBUILDER
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_FOREACH)

option(TAVIRO_WERROR "Treat warnings as errors" OFF)
if(TAVIRO_WERROR)
    target_compile_options(taviro_flags INTERFACE -Werror)
endif()

option(TAVIRO_ASAN "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TAVIRO_ASAN)
    target_compile_options(taviro_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(taviro_flags INTERFACE -fsanitize=address,undefined)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()
