// Where the kit's kernels find their resources, all in descriptor set 0. A kernel's texture i
// sits at binding i, its buffer i at binding 8 + i and its sampler i at binding 16 + i, the same
// numbers as imaging/gpu/uq_kernel_bindings.h.

#define UQ_TEXTURE(i) (i)
#define UQ_BUFFER(i) (8 + (i))
#define UQ_SAMPLER(i) (16 + (i))
