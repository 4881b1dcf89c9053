// The served page's pictures come from bilder/ beside the page, fetched anew each time it opens,
// so that a school's own pictures show. They are put into the program's file system under the
// page's own path, which the error box then names; one that cannot be fetched is left out, and the
// program reports it as a missing file.
Module['preRun'] = [() => {
  const folder = decodeURIComponent(new URL('.', location.href).pathname);
  FS.mkdirTree(folder + 'bilder');
  FS.chdir(folder);
}];

Module['onRuntimeInitialized'] = () => {
  const fetched = Module['picture_paths']().map((path) =>
    fetch(path)
      .then((response) => (response.ok ? response.arrayBuffer() : null))
      .catch(() => null)
      .then((bytes) => bytes && FS.writeFile(path, new Uint8Array(bytes))));
  Promise.all(fetched).then(() => callMain([]));
};
