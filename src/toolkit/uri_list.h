#pragma once
// A drag's text/uri-list as X11 programs read it (SDL's own X11 code among them): each line a
// URI, local files those of file URIs naming no host, localhost or this host, their paths
// percent-decoded to the bytes the file system has. A file name is bytes, not text: a name that
// is not UTF-8 keeps its bytes, and '#' and '?' are part of it, as file managers write them.
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// The local files of a text/uri-list, in its order; comment lines (#...), other schemes, other
// hosts and paths holding a zero byte are left out.
std::vector<std::string> LocalFilesOfUriList(std::string_view uriList);

}  // namespace tk
