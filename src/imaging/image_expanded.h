#pragma once
// The whole image kit in one include: orientation tables, sizes, transforms, renders,
// encoders, thumbnails, adjustments and the area histogram.

#include "imaging/area_histogram.h"
#include "imaging/image_adjustments.h"
#include "imaging/image_encoding.h"
#include "imaging/image_orientation.h"
#include "imaging/image_rendering.h"
#include "imaging/image_sizes.h"
#include "imaging/image_thumbnails.h"
#include "imaging/image_transforms.h"
