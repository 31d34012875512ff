#include <gtest/gtest.h>

#include "host/model/Edit.h"
#include "host/model/Project.h"
#include "host/model/Values.h"

using namespace host;

TEST(HostModel, Builds) {
  Project p;
  const Id comp = addComposition(p, p.rootFolder, u"Comp", 100, 100, Time{1, 30}, Time{300, 30});
  const Id shape = addShapeLayer(p, comp);
  ASSERT_NE(shape, kNoId);
  EXPECT_EQ(layerIndex(p, shape), 0);
}
