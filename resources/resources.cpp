// The compiled-in part of qelvar_resources. The pictures themselves arrive through the "assets"
// resource set (see CMakeLists.txt); this file only gives the static library its own object.
namespace resources {

// Name of the Qt resource set holding the icon and the button pictures.
extern const char resource_set_name[];
const char resource_set_name[] = "assets";

}  // namespace resources
