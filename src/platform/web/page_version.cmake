# Writes the page's service worker: its version is the project's version and a digest of every
# file of the page, so that any change to any of them makes a new version.
#   cmake -DPAGE_DIR=... -DTEMPLATE=... -DPROJECT_VERSION=... -DFILES=a;b;c -P page_version.cmake
set(digests "")
set(listed "")
foreach(file IN LISTS FILES)
    file(SHA256 ${PAGE_DIR}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
    list(APPEND listed "'${file}'")
endforeach()
string(SHA256 page_digest "${digests}")
string(SUBSTRING ${page_digest} 0 16 page_digest)
set(PAGE_VERSION "${PROJECT_VERSION}-${page_digest}")
list(JOIN listed ", " PAGE_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/service_worker.js @ONLY)
