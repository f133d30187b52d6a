# Script mode: makes one shader program's stage into a header holding both forms the GPU back ends take: the
# GLSL ES 3.00 text for OpenGL ES, and the same text compiled to SPIR-V for Vulkan (glslang's relaxed Vulkan
# rules keep the plain uniforms, gathered into a push-constant block). No shader is compiled at run time.
#   cmake -DNAME=<c identifier> -DSTAGE=<vert|frag> -DPARTS=<file;file...> -DOUT=<header> -DGLSLANG=<tool> -P ...
set(text "")
foreach(part IN LISTS PARTS)
  file(READ "${part}" piece)
  string(APPEND text "${piece}")
endforeach()
get_filename_component(out_dir "${OUT}" DIRECTORY)
set(source "${out_dir}/${NAME}.${STAGE}")
set(words "${out_dir}/${NAME}.spv.inc")
file(WRITE "${source}" "${text}")
execute_process(
  COMMAND "${GLSLANG}" -V -R --glsl-version 310es --target-env vulkan1.3 --amb --aml
          --sbs gl_DefaultUniformBlock push_constant -S ${STAGE} -x -o "${words}" "${source}"
  RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "shader ${NAME}: ${log}")
endif()
file(READ "${words}" spirv)
file(WRITE "${OUT}.tmp"
"#pragma once
// Made at build time from ${PARTS}; edit those files.
#include <cstdint>

namespace kemu::graphics::shaders {
inline constexpr char ${NAME}_glsl[] = R\"glsl(${text})glsl\";
inline constexpr std::uint32_t ${NAME}_spirv[] = {
${spirv}
};
}  // namespace kemu::graphics::shaders
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
